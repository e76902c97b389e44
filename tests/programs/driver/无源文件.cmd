--sym
-o
{dir}/x
