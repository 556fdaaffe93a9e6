#pragma once

#include "variables/TypedVariables.h"

#include <string>

namespace Brelk::Variables {

// A component field that is either a designer constant or a shared variable.
template <class T> class Reference {
public:
    Reference()
        : UseConstant(true)
    {
    }
    explicit Reference(T value)
        : UseConstant(true)
        , ConstantValue(std::move(value))
    {
    }
    Reference(const Reference&) = default;
    Reference& operator=(const Reference&) = default;
    virtual ~Reference() = default;

    bool UseConstant = true;
    T ConstantValue {};

    // The variable behind the reference; the generic form has none.
    virtual Brelk::Variables::Variable<T>* Variable() const { return nullptr; }

    T Value() const { return UseConstant ? ConstantValue : ValueOf<T>(Variable()); }

    // A constant is delivered once and completes; a variable replays and follows its value.
    // A reference to a missing variable completes at once.
    Platform::Rx::Observable<T> AsObservable() const
    {
        if (UseConstant)
            return Platform::Rx::Return(ConstantValue);
        if (auto* variable = Variable())
            return variable->AsObservable();
        return Platform::Rx::Observable<T>([](Platform::Rx::Observer<T> observer) {
            observer.Complete();
            return Platform::Rx::Subscription {};
        });
    }
    Platform::Rx::Subscription Subscribe(Platform::Rx::Observer<T> observer) const
    {
        return AsObservable().Subscribe(std::move(observer));
    }
    Platform::Rx::Subscription Subscribe(std::function<void(const T&)> onNext) const
    {
        return AsObservable().Subscribe(std::move(onNext));
    }

    operator T() const { return Value(); }
};

// A reference whose variable is of the typed class V.
template <class V> class TypedReference : public Reference<typename V::ValueType> {
public:
    using Base = Reference<typename V::ValueType>;
    using Base::Base;
    TypedReference() = default;
    // A reference that follows `variable`.
    explicit TypedReference(V& variable)
        : VariableReference(&variable)
    {
        this->UseConstant = false;
    }

    V* VariableReference = nullptr;

    Brelk::Variables::Variable<typename V::ValueType>* Variable() const override { return VariableReference; }

    // Follows the variable instead of the constant.
    void UseVariable(V* variable)
    {
        VariableReference = variable;
        this->UseConstant = false;
    }
};

class BoolReference : public TypedReference<BoolVariable> {
public:
    using TypedReference::TypedReference;
};
class IntReference : public TypedReference<IntVariable> {
public:
    using TypedReference::TypedReference;
};
class FloatReference : public TypedReference<FloatVariable> {
public:
    using TypedReference::TypedReference;
};
class StringReference : public TypedReference<StringVariable> {
public:
    using TypedReference::TypedReference;
};
class Vector2Reference : public TypedReference<Vector2Variable> {
public:
    using TypedReference::TypedReference;
};
class Vector3Reference : public TypedReference<Vector3Variable> {
public:
    using TypedReference::TypedReference;
};
class ColorReference : public TypedReference<ColorVariable> {
public:
    using TypedReference::TypedReference;
};
class AnimationCurveReference : public TypedReference<AnimationCurveVariable> {
public:
    using TypedReference::TypedReference;
};
// ToolTypeReference is EnumReference<SelectedColoringToolModel::ToolType>.
template <class E> class EnumReference : public TypedReference<EnumVariable<E>> {
public:
    using TypedReference<EnumVariable<E>>::TypedReference;
};

} // namespace Brelk::Variables
