#pragma once
// In the house style: the check must pass over it.
namespace fixture {

inline int twice(int value) { return 2 * value; }

}  // namespace fixture
