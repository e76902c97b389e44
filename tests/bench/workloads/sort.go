package main

import (
	"fmt"
	"sort"
)

func main() {
	const n = 1000000
	a := make([]int, 0, 16)
	b := make([]int, 0, 16)
	x := 12345
	for i := 0; i < n; i++ {
		x = (x*1103515245 + 12345) % 2147483648
		a = append(a, x)
		b = append(b, x)
	}
	sort.Ints(a)
	sort.Slice(b, func(p, q int) bool { return b[p] > b[q] })
	fmt.Println(a[0], a[n-1], b[0], b[n-1])
}
