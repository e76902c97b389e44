--repl
源/你好.tk
