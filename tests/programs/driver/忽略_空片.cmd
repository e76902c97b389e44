--忽略检查
unused-variable,,unreachable
