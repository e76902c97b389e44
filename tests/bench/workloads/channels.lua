-- Channels of one slot over coroutines, with a run queue so that a send wakes
-- the receiver later instead of resuming it inside the sender
local ready, head, tail = {}, 1, 0
local function wake(co) tail = tail + 1; ready[tail] = co end

local function channel() return { full = false } end

local function send(c, v)
  c.value, c.full = v, true
  if c.waiter then local w = c.waiter; c.waiter = nil; wake(w) end
end

local function recv(c)
  while not c.full do
    c.waiter = coroutine.running()
    coroutine.yield()
  end
  c.full = false
  return c.value
end

local function relay(inp, out) send(out, recv(inp) + 1) end

local function spawn(f, a, b) wake(coroutine.create(function() f(a, b) end)) end

local function run()
  while head <= tail do
    local co = ready[head]
    ready[head] = nil
    head = head + 1
    assert(coroutine.resume(co))
  end
end

local first = channel()
local inp = first
local i = 0
while i < 100000 do
  local out = channel()
  spawn(relay, inp, out)
  inp = out
  i = i + 1
end
send(first, 0)
run()
print(recv(inp))
