get
某包
多余
