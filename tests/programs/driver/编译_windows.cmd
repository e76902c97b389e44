--target
MinGW
源/你好.tk
--输出
{dir}/你好
