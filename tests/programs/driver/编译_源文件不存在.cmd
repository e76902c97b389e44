不存在.tk
-o
{dir}/x
