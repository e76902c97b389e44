-d
--target
linux/arm64
源/你好.tk
