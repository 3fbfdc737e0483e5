/*
 * Keeps one shared state: the program's budget, the bytes charged to it and the account now open.
 * A Scope swaps its account in and later puts the earlier one back. Between the two, charge adds a
 * picture's bytes to both the account and the program's total, or records a refusal and throws;
 * release takes them off both.
 */
#include "platform/display/PictureBudget.h"

#include <algorithm>
#include <string>
#include <utility>

#include "runtime/Error.h"

namespace platform::display {

namespace {

struct PictureBudgetState {
    std::size_t budget = PictureBudget::kDefaultProgramBudget;
    std::size_t bytes = 0;
    std::shared_ptr<PictureBudget::Account> open;
};

PictureBudgetState& pictureBudgetState() {
    static PictureBudgetState state;
    return state;
}

// Four bytes a pixel: 100 x 50 gives 20000. An empty or negative size gives 0, for which charge
// returns no account.
std::size_t pictureBytes(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

bool PictureBudget::Account::fits(std::size_t more) const {
    const PictureBudgetState& s = pictureBudgetState();
    // Subtracting from the budget avoids a sum that could wrap. Each subtraction is guarded first,
    // since setProgramBudget can put the budget below what is already taken. With 60 of 100 taken,
    // 40 more fits and 41 does not.
    return bytes_ <= budget_ && more <= budget_ - bytes_ && s.bytes <= s.budget && more <= s.budget - s.bytes;
}

std::optional<PictureBudget::Refusal> PictureBudget::Account::takeRefusal() { return std::exchange(refused_, {}); }

void PictureBudget::Account::refuse(const Refusal& refusal) {
    if (!refused_) refused_ = refusal;
}

// Scopes must close in the reverse order of opening, as each puts back the account it replaced.
PictureBudget::Scope::Scope(std::shared_ptr<Account> account)
    : previous_(std::exchange(pictureBudgetState().open, std::move(account))) {}

PictureBudget::Scope::~Scope() { pictureBudgetState().open = std::move(previous_); }

std::size_t PictureBudget::programBudget() { return pictureBudgetState().budget; }

void PictureBudget::setProgramBudget(std::size_t bytes) { pictureBudgetState().budget = bytes; }

std::size_t PictureBudget::programBytes() { return pictureBudgetState().bytes; }

std::shared_ptr<PictureBudget::Account> PictureBudget::current() { return pictureBudgetState().open; }

std::optional<PictureBudget::Refusal> PictureBudget::makeCharged(
    const std::shared_ptr<Account>& account, const std::function<void()>& make) {
    if (!account || pictureBudgetState().open == account) {
        make();
        return std::nullopt;
    }
    const Scope scope(account);
    // A refusal waiting already is another's: it waits on for it.
    const std::optional<Refusal> waiting = account->takeRefusal();
    std::optional<Refusal> refused;
    try {
        make();
        // A refusal is looked for even after a normal return, since make may have caught the
        // budget's error itself.
        refused = account->takeRefusal();
    } catch (const runtime::Error&) {
        refused = account->takeRefusal();
        // No refusal means the error is not the budget's, so it goes on out once the waiting
        // refusal is back in place.
        if (!refused) {
            if (waiting) account->refuse(*waiting);
            throw;
        }
    }
    if (waiting) account->refuse(*waiting);
    return refused;
}

void PictureBudget::reset() {
    PictureBudgetState& s = pictureBudgetState();
    s.budget = kDefaultProgramBudget;
    s.open = nullptr;
}

std::shared_ptr<PictureBudget::Account> PictureBudget::charge(int64_t width, int64_t height) {
    PictureBudgetState& s = pictureBudgetState();
    const std::size_t bytes = pictureBytes(width, height);
    if (!s.open || bytes == 0) return nullptr;
    Account& account = *s.open;
    if (!account.fits(bytes)) {
        // True when the account itself has room, which leaves the program's budget as the one
        // passed. If both would be passed, the account's is reported.
        const bool program = account.bytes_ <= account.budget_ && bytes <= account.budget_ - account.bytes_;
        const Refusal refusal{static_cast<int32_t>(width), static_cast<int32_t>(height), bytes,
                              program ? s.budget : account.budget_, program};
        account.refuse(refusal);
        throw runtime::Error("BitmapData: a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels (" + std::to_string(bytes) + " bytes) would take " +
                             (program ? "the program's" : "the document's") + " pictures past their budget of " +
                             std::to_string(refusal.budget) + " bytes");
    }
    account.bytes_ += bytes;
    if (account.bytes_ > account.peak_) account.peak_ = account.bytes_;
    s.bytes += bytes;
    return s.open;
}

void PictureBudget::release(const std::shared_ptr<Account>& account, int64_t width, int64_t height) {
    if (!account) return;
    PictureBudgetState& s = pictureBudgetState();
    const std::size_t bytes = pictureBytes(width, height);
    // Capped at what is counted, so that the unsigned totals stop at 0 instead of wrapping.
    account->bytes_ -= std::min(bytes, account->bytes_);
    s.bytes -= std::min(bytes, s.bytes);
}

}  // namespace platform::display
