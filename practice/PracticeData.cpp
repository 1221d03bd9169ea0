#include "PracticeData.h"

#include "store/QuestionStore.h"

#include <QDateTime>

#include <random>

namespace practice {

PracticeData::PracticeData(store::QuestionStore& store, const Clock& clock, std::string directory)
    : store_(&store), clock_(clock), directory_(std::move(directory))
{
}

PracticeData::PracticeData(Bank bank, const Clock& clock, std::string directory)
    : store_(nullptr), clock_(clock), directory_(std::move(directory)), bank_(std::move(bank))
{
}

const Bank& PracticeData::bank()
{
    if (store_
        && (!bankRead_ || storeWasOpen_ != store_->isOpen() || revision_ != store_->revision()
            || recordCount_ != store_->recordCount())) {
        bank_ = Bank::read(*store_);
        bankRead_ = true;
        storeWasOpen_ = store_->isOpen();
        revision_ = store_->revision();
        recordCount_ = store_->recordCount();
    }
    return bank_;
}

Progress& PracticeData::progress()
{
    if (!opened_) {
        opened_ = true;
        report_ = progress_.open(directory_, clock_.wallSeconds());
    }
    return progress_;
}

std::optional<std::string> PracticeData::takeNotice()
{
    progress();
    if (noticeTaken_ || (report_.damagedAside.empty() && !report_.foundEmpty))
        return std::nullopt;
    noticeTaken_ = true;
    if (report_.foundEmpty)
        return "学习记录为空，已重新开始";
    return "进度文件已损坏，已改名保存为 " + report_.damagedAside + "，并重新开始记录。";
}

const std::string& PracticeData::problem()
{
    progress();
    return report_.problem;
}

int PracticeData::dueCount()
{
    const Book book = progress().book();
    const Bank& b = bank();
    const std::int64_t now = clock_.wallSeconds();
    int due = 0;
    for (const auto& [id, entry] : book)
        due += entry.isDue(now) && b.byId(id) != nullptr;
    return due;
}

Today PracticeData::today()
{
    const std::int64_t now = clock_.wallSeconds();
    const std::int64_t midnight = QDateTime::fromSecsSinceEpoch(now).date().startOfDay().toSecsSinceEpoch();
    const DayTally tally = progress().answersSince(midnight);
    return {dueCount(), tally.answered, tally.correct};
}

std::uint64_t PracticeData::shuffleSeed() const
{
    if (seed_)
        return *seed_;
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

} // namespace practice
