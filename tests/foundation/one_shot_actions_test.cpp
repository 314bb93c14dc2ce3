/*
 * Checks a slot of pending callbacks that are posted with +=, withdrawn with -= and then run or
 * taken in one go. Letters appended to a string record which callbacks ran and in what order.
 * Running empties the slot even when a callback throws, so slots are run a second time to see that
 * nothing stays behind. The last test posts from several threads while the main thread keeps
 * running the slot.
 */
#include "foundation/one_shot_actions.h"
#include "support/engine_test.h"

#include <numeric>
#include <thread>

namespace Ostwick {
namespace {

using OneShotActionsTest = Testing::EngineTest;

TEST_F(OneShotActionsTest, AWithdrawalActsWhereItWasMadeInTheOrderOfPosting) {
    std::string order;
    const auto action = [&](char name) { return Callback<>([&order, name] { order += name; }); };
    const Callback<> a = action('a'), b = action('b'), c = action('c');
    struct Case {
        std::string posts; // a letter posts that action, "-" and a letter withdraws it
        std::string expected;
    };
    for (const auto& [posts, expected] : std::vector<Case>{
             {"abc", "abc"},
             {"a b -b c", "ac"},    // the last kept action withdrawn, then more posted behind it
             {"a b a -a", "ab"},    // the last match goes, the earlier stays
             {"-a a b", "ab"},      // withdrawing before posting changes nothing
             {"-c a -a -a b", "b"}, // more withdrawals than posts
             {"a -a a -a", ""},
         }) {
        OneShotActions slot;
        bool withdraw = false;
        for (const char letter : posts) {
            if (letter == ' ')
                continue;
            if (letter == '-') {
                withdraw = true;
                continue;
            }
            // A letter stands for one callback object, used both to post and to withdraw, so that
            // a withdrawal has an equal one to match.
            const Callback<>& chosen = letter == 'a' ? a : letter == 'b' ? b : c;
            withdraw ? slot -= chosen : slot += chosen;
            withdraw = false;
        }
        order.clear();
        slot.RunAll();
        EXPECT_EQ(order, expected) << posts;
        slot.RunAll();
        EXPECT_EQ(order, expected) << posts << ": a take leaves the slot empty";
    }
}

TEST_F(OneShotActionsTest, AFailureDropsTheRestOrStopsNoOther) {
    std::string order;
    OneShotActions slot;
    const auto fill = [&] {
        slot += [&] { order += "a"; };
        slot += [] { throw FormatError("bad"); };
        slot += [&] { order += "b"; };
    };
    fill();
    EXPECT_THROW(slot.RunAll(), FormatError);
    // The second action threw before b was reached, and this run adds nothing: the failed run had
    // already emptied the slot.
    slot.RunAll();
    EXPECT_EQ(order, "a");

    order.clear();
    fill();
    // Here b still runs after the failure, which is kept for TakeFailures instead of being thrown.
    slot.RunEach(nullptr);
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(TakeFailures().size(), 1U);

    order.clear();
    fill();
    slot.Take();
    slot.RunAll();
    EXPECT_EQ(order, "") << "what was taken is no longer pending";
}

TEST_F(OneShotActionsTest, ThreadsPostingWhileTheMainThreadTakesLoseNothingAndKeepTheirOrder) {
    constexpr int threads = 4, perThread = 5000;
    OneShotActions slot;
    // The posted actions do the appending, and they run inside RunAll on the main thread, so these
    // vectors need no lock.
    std::vector<std::vector<int>> seen(threads);
    std::atomic<int> finished = 0;
    std::vector<std::jthread> posters;
    posters.reserve(threads);
    for (int thread = 0; thread < threads; ++thread) {
        posters.emplace_back([&, thread] {
            for (int index = 0; index < perThread; ++index)
                slot += [&seen, thread, index] { seen[thread].push_back(index); };
            ++finished;
        });
    }
    while (finished < threads)
        slot.RunAll();
    // Clearing joins the threads. Actions posted after the loop's last run are still pending, so
    // one more run must precede the comparison.
    posters.clear();
    slot.RunAll();

    std::vector<int> expected(perThread);
    std::iota(expected.begin(), expected.end(), 0);
    for (const auto& indices : seen)
        EXPECT_EQ(indices, expected);
}

} // namespace
} // namespace Ostwick
