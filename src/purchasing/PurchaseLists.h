#pragma once
#include "DocumentListColumns.h"

// The grid columns the purchasing lists share after 选择.
namespace PurchaseLists {
using namespace DocumentListColumns;
} // namespace PurchaseLists
