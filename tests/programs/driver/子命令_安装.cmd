get
某包
