--version-info
product=甲;Product=x
源/你好.tk
