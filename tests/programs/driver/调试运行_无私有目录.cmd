--debug
源/你好.tk
