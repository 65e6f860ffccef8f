#include "heap_in_use.hpp"
#include "message_capture.hpp"
#include "platform/layout/solver.hpp"

#include <gtest/gtest.h>

#include <random>

using namespace platform::solver;

namespace {

class SolverTest : public testing::Test {
protected:
    Variable x{QStringLiteral("x")};
    Variable y{QStringLiteral("y")};
    Variable z{QStringLiteral("z")};
    Solver solver;
};

TEST_F(SolverTest, RequiredEqualitiesAndInequalitiesHoldExactly)
{
    EXPECT_EQ(solver.addConstraint(x + y == 10), Solver::AddResult::Added);
    EXPECT_EQ(solver.addConstraint(x - 2 * y == 1), Solver::AddResult::Added);
    EXPECT_EQ(solver.addConstraint(z >= x + 3), Solver::AddResult::Added);
    EXPECT_EQ(solver.addConstraint(z <= 100), Solver::AddResult::Added);
    solver.addConstraint((z == 0) | strength::weak);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 7.0);
    EXPECT_DOUBLE_EQ(y.value(), 3.0);
    EXPECT_DOUBLE_EQ(z.value(), 10.0);  // as low as the required bound lets it
}

TEST_F(SolverTest, StrongerPreferenceWinsAndWeakerOneReturnsWhenItGoes)
{
    const Constraint strong = (x == 20) | strength::strong;
    solver.addConstraint((x == 10) | strength::weak);
    solver.addConstraint(strong);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 20.0);
    EXPECT_TRUE(solver.removeConstraint(strong));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10.0);
    EXPECT_FALSE(solver.removeConstraint(strong));
}

// Ranks are strict: one error at 751 outweighs any number of errors at 750, which a weighted sum
// of strengths would not do.
TEST_F(SolverTest, PreferencesAreRankedNotWeighed)
{
    solver.addConstraint((x == 100) | 751.0);
    for (int i = 0; i < 10; ++i)
        solver.addConstraint((x == 0) | 750.0);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 100.0);
}

TEST_F(SolverTest, WithinOneRankTheSummedErrorIsMinimised)
{
    solver.addConstraint((x == 0) | strength::medium);
    solver.addConstraint((x == 10) | strength::medium);
    solver.addConstraint((x == 10) | strength::medium);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10.0);
}

TEST_F(SolverTest, InequalitiesBoundPreferences)
{
    solver.addConstraint(x >= 5);
    solver.addConstraint(x <= 10);
    solver.addConstraint((x == 100) | strength::strong);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10.0);
    solver.addConstraint((x <= 2) | 800.0);  // a stronger, unsatisfiable wish pulls to the other bound
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 5.0);
}

TEST_F(SolverTest, EditVariablesFollowSuggestionsWithinTheConstraints)
{
    solver.addConstraint(y == 2 * x);
    solver.addConstraint(x <= 50);
    ASSERT_TRUE(solver.addEditVariable(x, strength::strong));
    EXPECT_FALSE(solver.addEditVariable(x, strength::strong));  // already one
    EXPECT_FALSE(solver.addEditVariable(z, strength::required));
    for (double value : {10.0, 30.0, 80.0, -4.0}) {
        solver.suggestValue(x, value);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), std::min(value, 50.0));
        EXPECT_DOUBLE_EQ(y.value(), 2 * std::min(value, 50.0));
    }
    EXPECT_TRUE(solver.removeEditVariable(x));
    EXPECT_FALSE(solver.suggestValue(x, 1.0));
}

// A layout solves its container at one strength for its size hint, at another for its least size
// and at a third for its frames: the edit variable goes out and comes in again at every pass. A
// window's layouts make such passes all day; the solver must stay the size it was after the first
// ones, and solve the last pass as it solved the first.
TEST_F(SolverTest, AnEditVariableTakenOutAndPutBackAtEveryPassKeepsTheSolversSize)
{
    solver.addConstraint(x + y == z);
    solver.addConstraint(x >= 10);
    solver.addConstraint(y <= 2 * x);
    solver.addConstraint((y == 1000) | strength::weak);
    const double strengths[] = {strength::strong, strength::medium, 600.0};
    const auto pass = [this, &strengths](int number) {
        solver.addEditVariable(z, strengths[number % 3], 40.0);
        solver.suggestValue(z, 90.0 + number % 2 * 30.0);
        solver.updateVariables();
        solver.removeEditVariable(z);
    };
    for (int number = 0; number < 2000; ++number)
        pass(number);
    const std::size_t before = heap_in_use();
    for (int number = 0; number < 30000; ++number)
        pass(number);
    const std::size_t after = heap_in_use();

    EXPECT_LT(after, before + 4096) << "bytes the solver holds more after the passes";
    pass(1);
    EXPECT_NEAR(z.value(), 120.0, 1e-9);
    EXPECT_NEAR(x.value(), 40.0, 1e-9);  // y as near 1000 as y <= 2x lets it
    EXPECT_NEAR(y.value(), 80.0, 1e-9);
}

TEST_F(SolverTest, UnsatisfiableRequiredConstraintIsReportedAndDropped)
{
    solver.addConstraint(x >= 10);
    solver.addConstraint(y >= 0);
    solver.addConstraint((y == 7) | strength::weak);
    MessageCapture capture;
    const Solver::AddResult equality = solver.addConstraint(x == 5);
    const Solver::AddResult inequality = solver.addConstraint(x + y <= 3);
    EXPECT_EQ(equality, Solver::AddResult::Unsatisfiable);
    EXPECT_EQ(inequality, Solver::AddResult::Unsatisfiable);
    EXPECT_EQ(capture.messages(), QStringList({"Layout: unsatisfiable constraint dropped: x == 5",
                                               "Layout: unsatisfiable constraint dropped: x + y <= 3"}));
    // The solver goes on as if the two had never been added.
    solver.addConstraint((x == 12) | strength::medium);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 12.0);
    EXPECT_DOUBLE_EQ(y.value(), 7.0);
    EXPECT_EQ(solver.constraintCount(), 4);
}

TEST_F(SolverTest, DuplicateIsReportedAndIgnored)
{
    const Constraint constraint = x == 4;
    solver.addConstraint(constraint);
    MessageCapture capture;
    EXPECT_EQ(solver.addConstraint(constraint), Solver::AddResult::Duplicate);
    EXPECT_EQ(capture.messages(), QStringList{"Layout: duplicate constraint ignored: x == 4"});
    EXPECT_EQ(solver.addConstraint(x == 4), Solver::AddResult::Added);  // a new constraint, redundant
    EXPECT_TRUE(solver.removeConstraint(constraint));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 4.0);
}

// Random systems of bounds and preferences, built up and torn down again with unsatisfiable
// additions mixed in: after every step each required constraint in the solver holds.
TEST(SolverRandomTest, RequiredConstraintsHoldThroughAddsRemovesAndFailures)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pick(0, 5);
    std::uniform_int_distribution<int> number(-50, 50);
    for (int round = 0; round < 40; ++round) {
        std::vector<Variable> vars;
        vars.reserve(6);
        for (int i = 0; i < 6; ++i)
            vars.emplace_back(QStringLiteral("v%1").arg(i));
        Solver solver;
        std::vector<Constraint> kept;
        std::string violation;
        MessageCapture quiet;  // the unsatisfiable additions are reported; they are expected here
        for (int step = 0; step < 60 && violation.empty(); ++step) {
            const Variable &a = vars[pick(random)];
            const Variable &b = vars[pick(random)];
            const int kind = pick(random);
            Constraint c = kind == 0   ? Constraint(a, Relation::Equal, b + number(random))
                           : kind == 1 ? Constraint(a + b, Relation::LessOrEqual, number(random) + 60)
                           : kind == 2 ? Constraint(a, Relation::GreaterOrEqual, number(random))
                           : kind == 3 ? Constraint(a - b, Relation::GreaterOrEqual, number(random) / 5.0)
                                       : Constraint(a, Relation::Equal, number(random), kind == 4 ? 250.0 : 750.0);
            if (solver.addConstraint(c) == Solver::AddResult::Added)
                kept.push_back(c);
            if (step % 7 == 6 && !kept.empty()) {
                const size_t victim = size_t(number(random) + 50) % kept.size();
                solver.removeConstraint(kept[victim]);
                kept.erase(kept.begin() + long(victim));
            }
            solver.updateVariables();
            for (const Constraint &held : kept)
                if (held.isRequired() && !held.isSatisfied(1e-6))
                    violation = held.toString().toStdString() + " in round " + std::to_string(round);
        }
        ASSERT_EQ(violation, "");
    }
}

}  // namespace
