#include "vessel.h"

#include <vector>
#include "shared.h"
  #  include "mixer_help.h"
