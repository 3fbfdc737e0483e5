#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::display {

class BitmapData;

// The pictures that outside data asks for (a layout document's widgets), counted where every
// bitmap is made. Code that builds from such data opens a Scope with the document's Account;
// every BitmapData given pixels while a scope is open (made, or given decoded ones) is charged
// to the innermost open account, and its bytes go back when the bitmap is disposed or freed,
// whatever element kind made it, and only then: a picture alive counts, whatever became of the
// element or the document that made it, so that no picture passes the budgets by outliving the
// code that asked for it. Two budgets hold: the account's own (one document's pictures
// alive at once) and the program's (the pictures of every account alive at once). A picture that
// would pass either is not made: the bitmap fails with a runtime::Error, and the account keeps
// the first refusal for the code that opened the scope to report. Outside every scope nothing
// is counted.
class PictureBudget {
public:
    // The program's budget: as much as one document may hold, so that documents kept together
    // hold no more than one of them alone.
    static constexpr std::size_t kDefaultProgramBudget = std::size_t{256} << 20;

    struct Refusal {
        int32_t width = 0;
        int32_t height = 0;
        std::size_t bytes = 0;
        // The budget it would have passed, and whether that is the program's.
        std::size_t budget = 0;
        bool program = false;
    };

    class Account {
    public:
        explicit Account(std::size_t budget) : budget_(budget) {}
        std::size_t budget() const { return budget_; }
        // What the account's pictures alive take now, and the most they took at once.
        std::size_t bytes() const { return bytes_; }
        std::size_t peak() const { return peak_; }
        // Whether a picture of so many bytes would be made now, within both budgets.
        bool fits(std::size_t more) const;
        // The first picture refused since the last take, given once.
        std::optional<Refusal> takeRefusal();
        // Records a refusal the caller made itself (a picture it did not ask for, knowing it
        // would not fit), unless one is waiting already.
        void refuse(const Refusal& refusal);

    private:
        friend class PictureBudget;
        std::size_t budget_ = 0;
        std::size_t bytes_ = 0;
        std::size_t peak_ = 0;
        std::optional<Refusal> refused_;
    };

    // Opens an account for the bitmaps made until it closes; scopes nest, the innermost counts.
    // A null account opens a scope in which nothing is counted.
    class Scope {
    public:
        explicit Scope(std::shared_ptr<Account> account);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<Account> previous_;
    };

    static std::size_t programBudget();
    static void setProgramBudget(std::size_t bytes);
    // What the pictures of every account alive take now.
    static std::size_t programBytes();
    // The account open now, or null.
    static std::shared_ptr<Account> current();
    // Runs make with the bitmaps it makes charged to the account: for code that makes pictures
    // again for something a document made, after its load (a widget a game resizes, a text
    // drawn anew). With the account's scope open already it only runs make: the code that
    // opened it answers for what is refused. Otherwise it opens one and gives the first
    // picture refused in it, make having stopped there, instead of letting the budget's error
    // out; every other error goes on out. A null account runs make under whatever is open.
    static std::optional<Refusal> makeCharged(const std::shared_ptr<Account>& account,
                                              const std::function<void()>& make);
    // The program's budget back to its default, no scope open (the counts of bitmaps alive stay).
    static void reset();

    // For BitmapData: the account the bitmap's pixels are charged to (null outside every scope,
    // or for no pixels), charged now; a runtime::Error when the picture would pass a budget.
    static std::shared_ptr<Account> charge(int64_t width, int64_t height);
    static void release(const std::shared_ptr<Account>& account, int64_t width, int64_t height);
};

}  // namespace platform::display
