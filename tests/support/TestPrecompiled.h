// Headers nearly every test file includes, compiled once for all test programs: parsing GoogleTest
// and these took about 40 % of a test file's compile time. Keep project headers out of it, so that
// changing one rebuilds only the tests that include it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
