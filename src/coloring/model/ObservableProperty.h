#pragma once

#include "platform/rx/Subject.h"

#include <utility>

namespace Game::Src::ColoringBook::Model {

// A value that publishes itself to new subscribers and every change after (empty values included).
template <class T>
class ObservableProperty {
public:
    ObservableProperty() : _subject(T{}) {}
    explicit ObservableProperty(T initial) : _subject(std::move(initial)) {}

    const T& Value() const { return *_subject.Latest(); }
    void SetValue(const T& value) { _subject.OnNext(value); }
    Platform::Rx::Observable<T> AsObservable() const { return _subject.AsObservable(); }

private:
    Platform::Rx::ReplaySubject<T> _subject;
};

} // namespace Game::Src::ColoringBook::Model
