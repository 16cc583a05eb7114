#include "query_fixture.h"
