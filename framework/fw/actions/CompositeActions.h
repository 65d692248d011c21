#pragma once

#include "fw/actions/Action.h"
#include "fw/base/RefPtr.h"

#include <initializer_list>
#include <type_traits>
#include <vector>

namespace fw {

// An interval action that drives child actions from its own elapsed time T (in seconds, double precision):
// every child whose end comes within kTimeEpsilon of T is finished (update(1), stop) in order, and the
// child that T falls into is started and updated with its local progress. So a child that ends inside a
// frame hands the left-over time to the next one, and an instant child at a boundary runs on that frame.
// Time running backwards (an overshooting ease) never restarts a finished child.
class CompositeAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;

protected:
    // Brings the children to time `time`; infinity finishes them all.
    virtual void advanceTo(double time) = 0;
    // A child's code stopped or restarted this action since `run` was read from m_run.
    [[nodiscard]] bool isInterrupted(unsigned run) const { return !m_target || run != m_run; }

    unsigned m_run = 0;
};

// Runs its actions one after the other; its duration is the sum of theirs.
class Sequence : public CompositeAction {
public:
    // Null entries are skipped with a log line; no action at all yields null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static std::enable_if_t<(std::is_convertible_v<Actions*, FiniteTimeAction*> && ...), Sequence*>
    create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    Sequence() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    [[nodiscard]] std::size_t getActionCount() const { return m_actions.size(); }

protected:
    void advanceTo(double time) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_starts;
    std::vector<double> m_ends;
    std::size_t m_current = 0;
    bool m_currentStarted = false;
};

// Runs its actions together; its duration is the longest of theirs.
class Spawn : public CompositeAction {
public:
    // Null and repeated entries are skipped with a log line; no action at all yields null.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static std::enable_if_t<(std::is_convertible_v<Actions*, FiniteTimeAction*> && ...), Spawn*>
    create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    Spawn() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    [[nodiscard]] std::size_t getActionCount() const { return m_actions.size(); }

protected:
    void advanceTo(double time) override;

private:
    enum class State : unsigned char { Idle, Running, Finished };
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<State> m_states;
};

// Runs an action `times` times (at least once) back to back.
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat() = default;
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

protected:
    void advanceTo(double time) override;

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_finished = 0;
    bool m_innerStarted = false;
};

// Restarts an interval action each time it ends, for ever, handing the left-over time of the frame to the
// next run. An action shorter than kTimeEpsilon runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever() = default;
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    [[nodiscard]] bool isInterrupted(unsigned run) const { return !m_target || run != m_run; }

    RefPtr<ActionInterval> m_inner;
    unsigned m_run = 0;
};

} // namespace fw
