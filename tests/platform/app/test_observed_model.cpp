#include "test_observed_model.hpp"
