package main

import (
	"encoding/json"
	"fmt"
	"strconv"
	"unicode/utf8"
)

func main() {
	list := []map[string]any{}
	for i := 0; i < 100000; i++ {
		list = append(list, map[string]any{"id": i, "名": "n" + strconv.Itoa(i), "ok": i%2 == 0})
	}
	text, err := json.Marshal(list)
	if err != nil {
		panic(err)
	}
	var back []map[string]any
	if err := json.Unmarshal(text, &back); err != nil {
		panic(err)
	}
	s := 0
	for _, e := range back {
		s += int(e["id"].(float64))
	}
	// lengths are counted in characters
	fmt.Println(utf8.RuneCount(text), len(back), s)
}
