package main

import "fmt"

func relay(in, out chan int) { out <- <-in + 1 }

func main() {
	first := make(chan int, 1)
	in := first
	for i := 0; i < 100000; i++ {
		out := make(chan int, 1)
		go relay(in, out)
		in = out
	}
	first <- 0
	fmt.Println(<-in)
}
