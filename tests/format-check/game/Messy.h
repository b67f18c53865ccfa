#pragma once
// Out of the house style (two-space indent, brace on its own line): the check must list it.
namespace fixture
{
inline int thrice(int value)
{
  return 3*value;
}
}
