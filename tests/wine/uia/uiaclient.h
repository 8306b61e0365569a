// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// The UI Automation client interfaces this test calls, written from the interface layouts
// Microsoft documents for UIAutomationClient: MinGW-w64's header declares only the
// provider side. Each interface lists its methods in their vtable order up to the last one
// the test calls; every slot before that is declared, used or not, as a wrong slot count
// would call the wrong method.
#pragma once

#include <oaidl.h>
#include <objbase.h>
#include <windows.h>

namespace uia {

using PropertyId = int;
using ControlTypeId = int;
using EventId = int;

enum TreeScope : int { TreeScopeElement = 1, TreeScopeChildren = 2, TreeScopeSubtree = 7 };

// Property identifiers.
constexpr PropertyId BoundingRectangle = 30001;
constexpr PropertyId ProcessId = 30002;
constexpr PropertyId ControlType = 30003;
constexpr PropertyId LocalizedControlType = 30004;
constexpr PropertyId Name = 30005;
constexpr PropertyId HasKeyboardFocus = 30008;
constexpr PropertyId IsEnabled = 30010;
constexpr PropertyId AutomationId = 30011;
constexpr PropertyId ClassName = 30012;
constexpr PropertyId NativeWindowHandle = 30020;
constexpr PropertyId IsOffscreen = 30022;
constexpr PropertyId ValueValue = 30045;
constexpr PropertyId LegacyIAccessibleValue = 30093;

// Control type identifiers.
constexpr ControlTypeId Button = 50000;
constexpr ControlTypeId Edit = 50004;
constexpr ControlTypeId Image = 50006;
constexpr ControlTypeId Menu = 50009;
constexpr ControlTypeId MenuBar = 50010;
constexpr ControlTypeId MenuItem = 50011;
constexpr ControlTypeId Text = 50020;
constexpr ControlTypeId Group = 50026;
constexpr ControlTypeId Window = 50032;
constexpr ControlTypeId Pane = 50033;

struct IUIAutomationElement;
struct IUIAutomationElementArray;
struct IUIAutomationCacheRequest;
struct IUIAutomationCondition;
struct IUIAutomationTreeWalker;
struct IUIAutomationEventHandler;
struct IUIAutomationPropertyChangedEventHandler;
struct IUIAutomationStructureChangedEventHandler;
struct IUIAutomationFocusChangedEventHandler;

// {352ffba8-0973-437c-a61f-f64cafd81df9}
struct IUIAutomationCondition : IUnknown
{ };

// {d22108aa-8ac5-49a5-837b-37bbb3d7591e}
struct IUIAutomationElement : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY **runtimeId) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirst(
        TreeScope scope, IUIAutomationCondition *condition, IUIAutomationElement **found)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll(
        TreeScope scope, IUIAutomationCondition *condition, IUIAutomationElementArray **found)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(TreeScope scope,
        IUIAutomationCondition *condition, IUIAutomationCacheRequest *cacheRequest,
        IUIAutomationElement **found)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(TreeScope scope,
        IUIAutomationCondition *condition, IUIAutomationCacheRequest *cacheRequest,
        IUIAutomationElementArray **found)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(
        IUIAutomationCacheRequest *cacheRequest, IUIAutomationElement **updated)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(PropertyId property, VARIANT *value)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(
        PropertyId property, BOOL ignoreDefaultValue, VARIANT *value)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValue(PropertyId property, VARIANT *value)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValueEx(
        PropertyId property, BOOL ignoreDefaultValue, VARIANT *value)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int pattern, REFIID riid, void **object)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPatternAs(int pattern, REFIID riid, void **object)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern(int pattern, IUnknown **object) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPattern(int pattern, IUnknown **object) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedParent(IUIAutomationElement **parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedChildren(IUIAutomationElementArray **children) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(ControlTypeId *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentLocalizedControlType(BSTR *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAcceleratorKey(BSTR *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAccessKey(BSTR *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentHasKeyboardFocus(BOOL *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsKeyboardFocusable(BOOL *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsEnabled(BOOL *value) = 0;
};

// {4042c624-389c-4afc-a630-9df854a541fc}
struct IUIAutomationTreeWalker : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetParentElement(
        IUIAutomationElement *element, IUIAutomationElement **parent)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(
        IUIAutomationElement *element, IUIAutomationElement **first)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLastChildElement(
        IUIAutomationElement *element, IUIAutomationElement **last)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(
        IUIAutomationElement *element, IUIAutomationElement **next)
        = 0;
};

// {c270f6b5-5c69-4290-9745-7a7f97169468}
struct IUIAutomationFocusChangedEventHandler : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) = 0;
};

// {30cbe57d-d9d0-452a-ab13-7ac5ac4825ee}
struct IUIAutomation : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE CompareElements(
        IUIAutomationElement *first, IUIAutomationElement *second, BOOL *same)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(
        SAFEARRAY *first, SAFEARRAY *second, BOOL *same)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElement(IUIAutomationElement **root) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window, IUIAutomationElement **element)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPoint(POINT point, IUIAutomationElement **element)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement **element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache(
        IUIAutomationCacheRequest *cacheRequest, IUIAutomationElement **root)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache(
        HWND window, IUIAutomationCacheRequest *cacheRequest, IUIAutomationElement **element)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache(
        POINT point, IUIAutomationCacheRequest *cacheRequest, IUIAutomationElement **element)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache(
        IUIAutomationCacheRequest *cacheRequest, IUIAutomationElement **element)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(
        IUIAutomationCondition *condition, IUIAutomationTreeWalker **walker)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker(IUIAutomationTreeWalker **walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker(IUIAutomationTreeWalker **walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(IUIAutomationTreeWalker **walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition(IUIAutomationCondition **condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition(IUIAutomationCondition **condition)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition(IUIAutomationCondition **condition)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest(IUIAutomationCacheRequest **request) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUIAutomationCondition **condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFalseCondition(IUIAutomationCondition **condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePropertyCondition(
        PropertyId property, VARIANT value, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePropertyConditionEx(
        PropertyId property, VARIANT value, int flags, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAndCondition(
        IUIAutomationCondition *first, IUIAutomationCondition *second, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromArray(
        SAFEARRAY *conditions, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromNativeArray(
        IUIAutomationCondition **conditions, int count, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrCondition(
        IUIAutomationCondition *first, IUIAutomationCondition *second, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromArray(
        SAFEARRAY *conditions, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromNativeArray(
        IUIAutomationCondition **conditions, int count, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateNotCondition(
        IUIAutomationCondition *condition, IUIAutomationCondition **out)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE AddAutomationEventHandler(EventId event,
        IUIAutomationElement *element, TreeScope scope, IUIAutomationCacheRequest *cacheRequest,
        IUIAutomationEventHandler *handler)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAutomationEventHandler(
        EventId event, IUIAutomationElement *element, IUIAutomationEventHandler *handler)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandlerNativeArray(
        IUIAutomationElement *element, TreeScope scope, IUIAutomationCacheRequest *cacheRequest,
        IUIAutomationPropertyChangedEventHandler *handler, PropertyId *properties, int count)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandler(IUIAutomationElement *element,
        TreeScope scope, IUIAutomationCacheRequest *cacheRequest,
        IUIAutomationPropertyChangedEventHandler *handler, SAFEARRAY *properties)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE RemovePropertyChangedEventHandler(
        IUIAutomationElement *element, IUIAutomationPropertyChangedEventHandler *handler)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE AddStructureChangedEventHandler(IUIAutomationElement *element,
        TreeScope scope, IUIAutomationCacheRequest *cacheRequest,
        IUIAutomationStructureChangedEventHandler *handler)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveStructureChangedEventHandler(
        IUIAutomationElement *element, IUIAutomationStructureChangedEventHandler *handler)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE AddFocusChangedEventHandler(
        IUIAutomationCacheRequest *cacheRequest, IUIAutomationFocusChangedEventHandler *handler)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFocusChangedEventHandler(
        IUIAutomationFocusChangedEventHandler *handler)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAllEventHandlers() = 0;
};

// {ff48dba4-60ef-4201-aa87-54103eef594e}
constexpr CLSID CLSID_CUIAutomation
    = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID IID_IUIAutomation
    = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr IID IID_IUIAutomationFocusChangedEventHandler
    = {0xc270f6b5, 0x5c69, 0x4290, {0x97, 0x45, 0x7a, 0x7f, 0x97, 0x16, 0x94, 0x68}};

} // namespace uia
