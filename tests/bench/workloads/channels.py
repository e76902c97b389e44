import asyncio


async def relay(inp, out):
    await out.put(await inp.get() + 1)


async def main():
    first = asyncio.Queue(1)
    inp = first
    tasks = []
    i = 0
    while i < 100000:
        out = asyncio.Queue(1)
        tasks.append(asyncio.ensure_future(relay(inp, out)))
        inp = out
        i = i + 1
    await first.put(0)
    print(await inp.get())


asyncio.run(main())
