#pragma once
// The value utilities: deep equality and copy, ordering, lenient conversions
// and casts of the program's dynamic values. Classes of later libraries take
// part through the ValueObject interface (valueobject.h).
#include "model/variantsconvert.h"
#include "model/variantsequality.h"
#include "model/variantsorder.h"
