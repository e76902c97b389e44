package main

import "fmt"

func main() {
	s := 0
	for i := 0; i < 100000000; i++ {
		s = (s + i%7) ^ i
	}
	fmt.Println(s)
}
