--target
linux
源/你好.tk
