#include "fresh_machine.h"
