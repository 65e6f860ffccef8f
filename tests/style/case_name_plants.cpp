// Parameterised cases that show no name of their own, one kind each, for the case-name check's own
// test; beside them one that does. Never run as tests: the check only lists them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct WithoutPrintTo {
    int values[5];
};

struct PrintedAsAddress {
    const int *place;
};

void PrintTo(const PrintedAsAddress &planted, std::ostream *out)
{
    *out << static_cast<const void *>(planted.place);
}

struct PrintedAsNothing {
    int value;
};

void PrintTo(const PrintedAsNothing &, std::ostream *) {}

struct PrintedAsName {
    const char *name;
};

void PrintTo(const PrintedAsName &planted, std::ostream *out)
{
    *out << planted.name;
}

const int somewhere = 0;

class Dumped : public testing::TestWithParam<WithoutPrintTo> {};
class Addressed : public testing::TestWithParam<PrintedAsAddress> {};
class Addresses : public testing::TestWithParam<const int *> {};
class Blank : public testing::TestWithParam<PrintedAsNothing> {};
class Named : public testing::TestWithParam<PrintedAsName> {};
class Twice : public testing::TestWithParam<PrintedAsName> {};
class EmptyString : public testing::TestWithParam<std::string> {};

TEST_P(Dumped, Case) {}
TEST_P(Addressed, Case) {}
TEST_P(Addresses, Case) {}
TEST_P(Blank, Case) {}
TEST_P(Named, Case) {}
TEST_P(Twice, Case) {}
TEST_P(EmptyString, Case) {}

INSTANTIATE_TEST_SUITE_P(Planted, Dumped, testing::Values(WithoutPrintTo{}));
INSTANTIATE_TEST_SUITE_P(Planted, Addressed, testing::Values(PrintedAsAddress{&somewhere}));
INSTANTIATE_TEST_SUITE_P(Planted, Addresses, testing::Values(&somewhere));
INSTANTIATE_TEST_SUITE_P(Planted, Blank, testing::Values(PrintedAsNothing{}));
INSTANTIATE_TEST_SUITE_P(Planted, Named, testing::Values(PrintedAsName{"a name"}, PrintedAsName{"another name"}));
// Two cases that print one name: CTest would list two tests of the name Planted/Twice.Case/same.
INSTANTIATE_TEST_SUITE_P(Planted, Twice, testing::Values(PrintedAsName{"same"}, PrintedAsName{"same"}));
INSTANTIATE_TEST_SUITE_P(Planted, EmptyString, testing::Values(std::string()));

}  // namespace
