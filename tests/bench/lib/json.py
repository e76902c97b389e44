import json


def main():
    lst = []
    i = 0
    while i < 100000:
        lst.append({"id": i, "名": "n" + str(i), "ok": i % 2 == 0, "v": [i, 1.5]})
        i = i + 1
    text = json.dumps(lst, ensure_ascii=False, separators=(",", ":"))
    back = json.loads(text)
    s = 0
    for e in back:
        s = s + e["id"]
    print(len(text.encode()), len(back), s)


main()
