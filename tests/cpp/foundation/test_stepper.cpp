#include "Korvid_Stepper.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

using namespace Korvid;

namespace {

class RecordingDelegate : public StepperDelegate {
public:
    struct Call {
        std::string action;
        float progress;
    };
    void step(const std::string& action, float progress) override { calls.push_back({action, progress}); }
    std::vector<Call> calls;
};

struct Fixture {
    explicit Fixture(uint64_t total)
        : delegate(std::make_shared<RecordingDelegate>()), stepper(Stepper::make(total, delegate)) {}

    // The step numbers, 1 to count, at which step() notified.
    std::vector<uint64_t> notifyingSteps(uint64_t count) {
        std::vector<uint64_t> steps;
        for (uint64_t i = 1; i <= count; ++i) {
            std::size_t before = delegate->calls.size();
            stepper->step();
            if (delegate->calls.size() > before)
                steps.push_back(i);
        }
        return steps;
    }

    std::shared_ptr<RecordingDelegate> delegate;
    std::shared_ptr<Stepper> stepper;
};

} // namespace

TEST(Stepper, TotalZeroNotifiesOnlyWhenAPhaseIsNamed) {
    Fixture f(0);
    f.stepper->setAction("Copying Documents ...");
    ASSERT_EQ(f.delegate->calls.size(), 1u);
    EXPECT_EQ(f.delegate->calls[0].action, "Copying Documents ...");
    EXPECT_EQ(f.delegate->calls[0].progress, 0.0f);
    EXPECT_TRUE(f.notifyingSteps(5).empty());
    f.stepper->notify(false);
    EXPECT_EQ(f.delegate->calls.size(), 1u);
}

TEST(Stepper, ThreeStepsNotifyEachThird) {
    Fixture f(3);
    EXPECT_EQ(f.notifyingSteps(3), (std::vector<uint64_t>{1, 2, 3}));
    ASSERT_EQ(f.delegate->calls.size(), 3u);
    EXPECT_EQ(f.delegate->calls[0].progress, 1.0f / 3.0f);
    EXPECT_EQ(f.delegate->calls[1].progress, 2.0f / 3.0f);
    EXPECT_EQ(f.delegate->calls[2].progress, 1.0f);
    EXPECT_EQ(f.delegate->calls[2].action, "Action");
}

TEST(Stepper, NotifiesOnlyWhenTheWholePercentChanges) {
    // One notification per whole percent: every tenth step, except that 530
    // and 590 land just below 53 and 59 in single precision, so 531 and 591
    // notify instead.
    Fixture f(1000);
    std::vector<uint64_t> expected;
    for (uint64_t i = 10; i <= 1000; i += 10)
        expected.push_back(i == 530 || i == 590 ? i + 1 : i);
    EXPECT_EQ(f.notifyingSteps(1000), expected);
    EXPECT_EQ(f.delegate->calls.size(), 100u);
}

TEST(Stepper, PercentIsComputedInSinglePrecision) {
    // 53 / 100 * 100 and 59 / 100 * 100 fall just below the whole number in
    // single precision, so those two steps do not notify.
    Fixture f(100);
    std::vector<uint64_t> steps = f.notifyingSteps(100);
    std::vector<uint64_t> expected;
    for (uint64_t i = 1; i <= 100; ++i)
        if (i != 53 && i != 59)
            expected.push_back(i);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(f.delegate->calls.size(), 98u);
}

TEST(Stepper, StepsMayGoPastTheTotal) {
    Fixture f(2);
    EXPECT_EQ(f.notifyingSteps(4), (std::vector<uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(f.delegate->calls[3].progress, 2.0f);
}

TEST(Stepper, NotifyForcedAlwaysTellsAndUnforcedOnlyOnAChange) {
    Fixture f(10);
    f.stepper->step();
    ASSERT_EQ(f.delegate->calls.size(), 1u);
    f.stepper->notify(false);
    EXPECT_EQ(f.delegate->calls.size(), 1u);
    f.stepper->notify(true);
    f.stepper->notify(true);
    ASSERT_EQ(f.delegate->calls.size(), 3u);
    EXPECT_EQ(f.delegate->calls[2].progress, 0.1f);
}

TEST(Stepper, SetActionNamesEveryLaterNotificationAndKeepsTheLastPercent) {
    Fixture f(4);
    f.stepper->step();
    f.stepper->setAction("Copying Blobs ...");
    // The phase notification did not touch the last percent: no change, no call.
    f.stepper->notify(false);
    f.stepper->step();
    ASSERT_EQ(f.delegate->calls.size(), 3u);
    EXPECT_EQ(f.delegate->calls[0].action, "Action");
    EXPECT_EQ(f.delegate->calls[1].action, "Copying Blobs ...");
    EXPECT_EQ(f.delegate->calls[1].progress, 0.25f);
    EXPECT_EQ(f.delegate->calls[2].action, "Copying Blobs ...");
    EXPECT_EQ(f.delegate->calls[2].progress, 0.5f);
}

TEST(Stepper, RunsWithoutDelegate) {
    auto stepper = Stepper::make(3, nullptr);
    stepper->setAction("Alone");
    for (int i = 0; i < 5; ++i)
        stepper->step();
    stepper->notify(true);
    stepper->notify(false);
}

TEST(Stepper, AFailingDelegatePassesThrough) {
    class Throwing : public StepperDelegate {
    public:
        void step(const std::string&, float) override { throw std::runtime_error("delegate"); }
    };
    auto stepper = Stepper::make(1, std::make_shared<Throwing>());
    EXPECT_THROW(stepper->setAction("x"), std::runtime_error);
    EXPECT_THROW(stepper->step(), std::runtime_error);
    EXPECT_THROW(stepper->notify(true), std::runtime_error);
}

} // namespace KORVID_UNITY_ID
