#pragma once
// The bill the slip tests print: a store of 大同, 1,200 due 2025/04/15,
// without barcodes (a test computes them when it needs them).
#include "records/fdBill.h"

BillRec ExampleBill();
