#pragma once
#include "inletmixerfwd.h"
