--target
windows
--版本信息
产品名=你好;版本=2.66;版权=©
源/你好.tk
-o
{dir}/你好
