#pragma once
#include <cstdint>
#include <vector>

// The address of a record in its table: the SQLite row id.
using FileAddress = std::int64_t;

// Record addresses in the order a table gave them.
using CFileAddressList = std::vector<FileAddress>;
