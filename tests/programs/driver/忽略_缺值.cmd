源/你好.tk
--lint-ignore
