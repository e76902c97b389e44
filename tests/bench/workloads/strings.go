package main

import (
	"fmt"
	"strconv"
	"strings"
)

func main() {
	// repeated `+` copies the whole string each time, so appends go to a builder
	var b strings.Builder
	for i := 0; i < 1000000; i++ {
		b.WriteString("x" + strconv.Itoa(i%10) + ",")
	}
	s := b.String()
	parts := strings.Split(s, ",")
	fmt.Println(len(s), len(parts))
}
