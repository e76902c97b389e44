package main

import "fmt"

func main() {
	const n = 600
	total := 0
	for y := 0; y < n; y++ {
		for x := 0; x < n; x++ {
			cr := 2.0*float64(x)/n - 1.5
			ci := 2.0*float64(y)/n - 1.0
			zr, zi := 0.0, 0.0
			k := 0
			for k < 50 && zr*zr+zi*zi < 4.0 {
				t := zr*zr - zi*zi + cr
				zi = 2.0*zr*zi + ci
				zr = t
				k++
			}
			total += k
		}
	}
	fmt.Println(total)
}
