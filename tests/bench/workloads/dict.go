package main

import (
	"fmt"
	"strconv"
)

func main() {
	d := map[string]int{}
	for i := 0; i < 1000000; i++ {
		d["k"+strconv.Itoa(i)] = i
	}
	s := 0
	for i := 0; i < 1000000; i++ {
		s += d["k"+strconv.Itoa(i)]
	}
	fmt.Println(len(d), s)
}
