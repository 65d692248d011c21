/*
 * Drives child actions from one parent clock. In Sequence, Spawn and Repeat, step and update both
 * lead to advanceTo, which starts, updates, finishes and stops children for a given time;
 * RepeatForever steps its inner action directly and restarts it. A child's code can stop or
 * restart the parent in the middle of this, so each start raises m_run, and advanceTo compares it
 * with a saved copy after child calls that more work follows, returning if the run is no longer
 * its own.
 */
#include "fw/actions/CompositeActions.h"

#include "fw/base/Log.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>
#include <limits>

namespace fw {

namespace {

// Lies beyond every finite child end, so rounding between the float total and the double sums
// cannot leave a last child unfinished.
constexpr double kEnd = std::numeric_limits<double>::infinity();

// Keeps the order of the remaining actions; the logged index refers to the caller's list, not to
// the shortened one.
std::vector<FiniteTimeAction*> withoutNulls(const char* composite,
                                            const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i])
            kept.push_back(actions[i]);
        else
            log("action", "%s: null action at index %zu skipped", composite, i);
    }
    return kept;
}

} // namespace

// ---- CompositeAction

void CompositeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++m_run;
}

// Hands over seconds directly instead of going through a float fraction as update does. The lower
// bound matters when RepeatForever carries over a slightly negative first step.
void CompositeAction::step(float dt) {
    m_elapsed += dt;
    advanceTo(isDone() ? kEnd : std::max(0.0, m_elapsed));
}

// The way in when an enclosing action supplies the progress. Negative progress is passed on as
// negative time; progress past 1 finishes everything.
void CompositeAction::update(float t) {
    advanceTo(t >= 1.0f ? kEnd : double(t) * m_duration);
}

// ---- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

// Durations 1, 0 and 2 give starts 0, 1, 1 and ends 1, 1, 3. The same action may appear more than
// once, because each child is stopped before the next one starts.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept = withoutNulls("Sequence", actions);
    if (kept.empty()) {
        log("action", "Sequence: no action to run");
        return false;
    }
    double time = 0.0;
    for (FiniteTimeAction* action : kept) {
        m_actions.emplace_back(action);
        m_starts.push_back(time);
        time += action->getDuration();
        m_ends.push_back(time);
    }
    return initWithDuration(static_cast<float>(time));
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) {
        // Cleared before the call, so a nested stop() coming from the child does not stop it a
        // second time.
        m_currentStarted = false;
        m_actions[m_current]->stop();
    }
    CompositeAction::stop();
}

// One call may pass through several children. With durations 1, 0 and 2 and time 1.5, the first is
// finished, the second is started, finished and stopped, and the third is started and updated with
// (1.5 - 1) / 2 = 0.25.
void Sequence::advanceTo(double time) {
    const unsigned run = m_run;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* child = m_actions[m_current].get();
        if (!m_currentStarted) {
            m_currentStarted = true;
            child->startWithTarget(m_target);
            if (isInterrupted(run)) return;
        }
        double start = m_starts[m_current];
        double end = m_ends[m_current];
        if (end <= time + kTimeEpsilon) {
            child->update(1.0f);
            if (isInterrupted(run)) return;
            m_currentStarted = false;
            child->stop();
            if (isInterrupted(run)) return;
            // Advances only after the interruption check: a restart has already set m_current to
            // 0, and moving on from there would skip the first child of the new run.
            ++m_current;
            continue;
        }
        // Only reached with end > start: a zero-length child always ends within the epsilon unless an ease
        // drove the time below zero.
        if (end > start) child->update(static_cast<float>((time - start) / (end - start)));
        return;
    }
}

// ---- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0.0f;
    for (FiniteTimeAction* action : withoutNulls("Spawn", actions)) {
        // One action object can only run once at a time.
        if (std::find(m_actions.begin(), m_actions.end(), action) != m_actions.end()) {
            log("action", "Spawn: the same action given twice; the repeat is skipped");
            continue;
        }
        m_actions.emplace_back(action);
        duration = std::max(duration, action->getDuration());
    }
    if (m_actions.empty()) {
        log("action", "Spawn: no action to run");
        return false;
    }
    // Sized once the list is final, since both vectors are read with the same index.
    m_states.assign(m_actions.size(), State::Idle);
    return initWithDuration(duration);
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    std::fill(m_states.begin(), m_states.end(), State::Idle);
}

// Idle children were never started and finished ones have already been stopped, so only running
// ones get the call.
void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_states[i] != State::Running) continue;
        m_states[i] = State::Finished;
        m_actions[i]->stop();
    }
    CompositeAction::stop();
}

// All children share time zero, so each is measured against its own duration. With durations 1 and
// 2 and time 1.5, the first is finished and the second is updated with 0.75. Finished children are
// skipped for the rest of the run.
void Spawn::advanceTo(double time) {
    const unsigned run = m_run;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_states[i] == State::Finished) continue;
        FiniteTimeAction* child = m_actions[i].get();
        if (m_states[i] == State::Idle) {
            m_states[i] = State::Running;
            child->startWithTarget(m_target);
            if (isInterrupted(run)) return;
        }
        double duration = child->getDuration();
        if (duration <= time + kTimeEpsilon) {
            child->update(1.0f);
            if (isInterrupted(run)) return;
            m_states[i] = State::Finished;
            child->stop();
            if (isInterrupted(run)) return;
        } else if (duration > 0.0) {
            child->update(static_cast<float>(time / duration));
            if (isInterrupted(run)) return;
        }
    }
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("action", "Repeat: null action");
        return false;
    }
    if (times == 0) {
        log("action", "Repeat: the count must be at least 1");
        return false;
    }
    m_inner = action;
    m_times = times;
    return initWithDuration(static_cast<float>(double(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_finished = 0;
    m_innerStarted = false;
}

void Repeat::stop() {
    if (m_innerStarted) {
        m_innerStarted = false;
        m_inner->stop();
    }
    CompositeAction::stop();
}

// The start of a run is multiplied out rather than summed, so rounding errors do not pile up. With
// length 0.5 and time 1.25, two runs finish and the third gets (1.25 - 1.0) / 0.5 = 0.5. A
// zero-length action does all its runs in one call, bounded by m_times.
void Repeat::advanceTo(double time) {
    const unsigned run = m_run;
    const double length = m_inner->getDuration();
    while (m_finished < m_times) {
        if (!m_innerStarted) {
            m_innerStarted = true;
            m_inner->startWithTarget(m_target);
            if (isInterrupted(run)) return;
        }
        double start = length * m_finished;
        if (start + length <= time + kTimeEpsilon) {
            m_inner->update(1.0f);
            if (isInterrupted(run)) return;
            m_innerStarted = false;
            m_inner->stop();
            if (isInterrupted(run)) return;
            ++m_finished;
            continue;
        }
        if (length > 0.0) m_inner->update(static_cast<float>((time - start) / length));
        return;
    }
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("action", "RepeatForever: null action");
        return false;
    }
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++m_run;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    // The inner action's target tells whether it is still running, so one that has already stopped
    // is left alone.
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    const unsigned run = m_run;
    m_inner->step(dt);
    while (!isInterrupted(run) && m_inner->isDone()) {
        // Read before the restart begins a new run of the inner clock. A duration of 1 with 1.25
        // elapsed carries 0.25 into the next run; a long frame can go round this loop several
        // times.
        double leftOver = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        if (isInterrupted(run)) return;
        m_inner->startWithTarget(m_target);
        // Such an action would be done again at once: looping on it would never end the frame.
        if (m_inner->getDuration() <= kTimeEpsilon) return;
        // Slightly negative when the run ended within the epsilon before its duration; carried over too.
        m_inner->step(static_cast<float>(leftOver));
    }
}

} // namespace fw
