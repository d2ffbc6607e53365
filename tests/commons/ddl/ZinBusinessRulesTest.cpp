/*
 * Exercises the rules classes that stand between a caller and a data object: a set call first runs
 * a validation hook, then writes the property through its registered name or refuses. Small person
 * and phone classes supply the properties, and two rules classes route their hooks to a function
 * that each test swaps. The plain base obeys the hook's bool, while the bindable class obeys the
 * error lines left by CheckRule and lets a subscriber consume them. Both switches, validate and
 * raise, decide what a failed rule does. Most tests therefore set the hook first, call a setter,
 * then compare the person and the error list.
 */
#include "commons/ddl/ZinBusinessRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rtl/Collections.h"

namespace zin {
namespace rules_test {

// A phone line of a person: Number is writable, Kind read-only, Person an object.
class TPhone : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TPhone)
  std::string GetNumber() const { return number_; }
  void SetNumber(std::string value) { number_ = std::move(value); }
  std::string GetKind() const { return "home"; }
  // Hands out the item itself, which gives the class an object-valued property that a text value
  // can be aimed at.
  rtl::TCollectionItem* GetSelf() const { return const_cast<TPhone*>(this); }

 private:
  std::string number_;
};
RTL_IMPLEMENT_CLASS(TPhone, rtl::TCollectionItem,
                    rtl::Prop("Number", &TPhone::GetNumber, &TPhone::SetNumber),
                    rtl::ReadOnlyProp("Kind", &TPhone::GetKind),
                    rtl::ObjectProp("Self", &TPhone::GetSelf))

// A collection that records which items reported a change.
class TPhones : public rtl::TCollection {
 public:
  // The class info decides what Add() creates; the tests cast added items to TPhone and rely on
  // it.
  TPhones() : rtl::TCollection(TPhone::StaticClassInfo()) {}
  std::vector<rtl::TCollectionItem*> changed;

 protected:
  // Repeated reports of one item are kept, in order, so that a test can count them.
  void Update(rtl::TCollectionItem* item) override { changed.push_back(item); }
};

class TPerson : public TCustomModel {
  RTL_DECLARE_CLASS(TPerson)
  std::string GetName() const { return name_; }
  void SetName(std::string value) { name_ = std::move(value); }
  int GetAge() const { return age_; }
  void SetAge(int value) { age_ = value; }
  // The person owns the collection, so the pointer is good only while the person lives. The field
  // is mutable because this const getter gives out a writable collection.
  TPhones* GetPhones() const { return &phones_; }

 private:
  std::string name_ = "Smith";
  int age_ = 40;
  mutable TPhones phones_;
};
RTL_IMPLEMENT_CLASS(TPerson, TCustomModel, rtl::Prop("Name", &TPerson::GetName, &TPerson::SetName),
                    rtl::Prop("Age", &TPerson::GetAge, &TPerson::SetAge),
                    rtl::PropInfo(
                        "Phones", rtl::PropType{rtl::PropKind::kClass, "TPhones"},
                        [](const rtl::TObject& o) {
                          // The variant has to hold a plain TObject pointer, so the collection is
                          // cast up before it is wrapped. The nullptr after this getter leaves the
                          // property without a setter.
                          return rtl::PropValue(static_cast<rtl::TObject*>(
                              static_cast<const TPerson&>(o).GetPhones()));
                        },
                        nullptr))

// Validation hooks a test fills in; each writes lines with CheckRule.
using PropertyHook = std::function<bool(TZINCustomBusinessRules&, const std::string&)>;

// Sends the three validation hooks to one function. A group has no property name, so its index is
// turned into one: group 2 arrives as "Group2". With no function set, every value is accepted.
class TPersonRules : public TZINBusinessRules {
 public:
  explicit TPersonRules(TPerson* person) : TZINBusinessRules(person) {}
  PropertyHook on_property;
  bool ValidatePropertyGroupValues(int group_index, const TNamedVariantList&) override {
    return on_property ? on_property(*this, "Group" + std::to_string(group_index)) : true;
  }
  bool ValidatePropertyValue(const std::string& prop_name, const rtl::PropValue&) override {
    return on_property ? on_property(*this, prop_name) : true;
  }
  // The function gets the first name alone; the second name, the value and the index are dropped.
  bool ValidateCollectionPropertyValue(const std::string& prop_name, const std::string&,
                                       const rtl::PropValue&, int) override {
    return on_property ? on_property(*this, prop_name) : true;
  }
};

// Rules without a publisher: the framework's first base.
class TPlainRules : public TZINCustomBusinessRules {
 public:
  explicit TPlainRules(rtl::TObject* data) : TZINCustomBusinessRules(data) {}
  PropertyHook on_property;
  bool ValidatePropertyGroupValues(int group_index, const TNamedVariantList&) override {
    return on_property ? on_property(*this, "Group" + std::to_string(group_index)) : true;
  }
  bool ValidatePropertyValue(const std::string& prop_name, const rtl::PropValue&) override {
    return on_property ? on_property(*this, prop_name) : true;
  }
  bool ValidateCollectionPropertyValue(const std::string& prop_name, const std::string&,
                                       const rtl::PropValue&, int) override {
    return on_property ? on_property(*this, prop_name) : true;
  }
};

// A subscriber that records names and errors and may consume errors.
class ErrorSubscriber : public TZINUIUpdater {
 public:
  void DoUpdates(const TUpdateUIFlags&) override {}
  void DoUpdates(const rtl::TStringList& names) override { published.push_back(names.CommaText()); }
  void AttachUI(TUIControl) override {}
  // An empty return tells the publisher's side that the error was dealt with, and the write goes
  // ahead. Returning the text leaves the error standing, and the write is refused.
  std::string ReceiveError(const std::string& err_msg, bool&) override {
    errors.push_back(err_msg);
    return consume ? std::string() : err_msg;
  }
  bool consume = false;
  std::vector<std::string> errors;
  std::vector<std::string> published;
};

// Rejecting hooks.
bool FailsWithoutLine(TZINCustomBusinessRules&, const std::string&) { return false; }
// Mirror image of FailsWithoutLine: it answers true but leaves an error line. Together they show
// which of the two signals a rules class follows. For "Name" the line reads "Name=Name may not be
// blank".
bool PassesWithLine(TZINCustomBusinessRules& rules, const std::string& prop) {
  rules.CheckRule(false, prop + "=" + prop + " may not be blank");
  return true;
}

TEST(ZinBusinessRulesTest, CheckRuleFollowsBothSwitches) {
  struct Case {
    bool validate, raise, recorded, raised;
  };
  // Recording follows the validate switch alone and raising follows the raise switch alone. In the
  // last row one failed rule therefore does both: the line is in the list even though the call
  // threw.
  constexpr Case kCases[] = {{false, false, false, false},
                             {true, false, true, false},
                             {false, true, false, true},
                             {true, true, true, true}};
  TPerson person;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "validate " << c.validate << " raise " << c.raise);
    // A new rules object for each row keeps lines of an earlier row out of the count.
    TPersonRules rules(&person);
    rules.SetRuleValidate(c.validate);
    rules.SetRuleRaiseException(c.raise);
    // A rule that holds must leave no trace under any switch setting. It stands outside the try
    // block, so a throw here would fail the test, and a recorded line would upset the count below.
    rules.CheckRule(true, "Name=never");
    bool raised = false;
    try {
      rules.CheckRule(false, "Name=Name may not be blank");
    } catch (const rules::EValidationException& e) {
      raised = true;
      EXPECT_EQ(e.Message(), "Name=Name may not be blank");
      EXPECT_EQ(e.FocusControl(), nullptr);
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(rules.ValidateErrors().Count(), c.recorded ? 1 : 0);
  }
}

TEST(ZinBusinessRulesTest, NewRulesStartValidatingWithoutRaising) {
  TPerson person;
  TPersonRules rules(&person);
  // Other tests call CheckRule without touching the switches and count on these defaults: the line
  // is recorded and nothing is thrown.
  EXPECT_TRUE(rules.RuleValidate());
  EXPECT_FALSE(rules.RuleRaiseException());
  EXPECT_EQ(rules.DeleteResult(), 0);
  EXPECT_EQ(rules.Data(), &person);
  EXPECT_EQ(rules.ValidateErrors().Count(), 0);
  EXPECT_EQ(rules.ConstructorValidateErrorText(), "");
}

TEST(ZinBusinessRulesTest, ErrorTextsFromTheErrorList) {
  TPerson person;
  TPersonRules rules(&person);
  rules.CheckRule(false, "Name= Name may not be blank ");
  rules.CheckRule(false, "?Sex=check the sex");
  rules.CheckRule(false, "Age=");
  // The key up to '=' is cut off, the blanks around the text are trimmed, and "Age=" adds nothing
  // because no text follows. A line starting with '?' still counts here. The constructor variant
  // below gives the lines untouched, each ended by CR LF.
  EXPECT_EQ(rules.ValidateErrorText(), "Name may not be blank\r\ncheck the sex");
  EXPECT_EQ(rules.ConstructorValidateErrorText(),
            "Name= Name may not be blank \r\n?Sex=check the sex\r\nAge=\r\n");
}

TEST(ZinBusinessRulesTest, InternalAfterValidateRestoresBothSwitches) {
  TPerson person;
  TPersonRules rules(&person);
  rules.SetRuleRaiseException(true);
  // Takes note of both switches, so it has to run before they change; InternalAfterValidate puts
  // back what was noted, here true and true.
  rules.InternalBeforeValidate();
  rules.SetRuleValidate(false);
  rules.SetRuleRaiseException(false);
  rules.InternalAfterValidate();
  EXPECT_TRUE(rules.RuleValidate());
  EXPECT_TRUE(rules.RuleRaiseException());
}

TEST(ZinBusinessRulesTest, ExtractHardErrorsAsTextDropsSoftLines) {
  struct Case {
    const char* errors;
    const char* hard;
  };
  // A leading '?' marks a soft line, which is dropped. Other lines lose their key at the first
  // '=', so "B=x=y" keeps "x=y". A line without '=' has no text: between two others it leaves an
  // empty line, but at the start it leaves nothing.
  constexpr Case kCases[] = {
      {"?Sex=check the sex\r\nName=Name may not be blank", "Name may not be blank"},
      {"?Sex=check the sex\r\n?Age=check the age\r\n", ""},
      {"A=first\r\nB=x=y\r\n", "first\r\nx=y"},
      {"A=first\r\nno separator\r\nB=second", "first\r\n\r\nsecond"},
      {"no separator\r\nB=second", "second"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.errors);
    EXPECT_EQ(TZINCustomBusinessRules::ExtractHardErrorsAsText(c.errors), c.hard);
  }
}

TEST(ZinBusinessRulesTest, QuestionsAndAlertsGoThroughTheEvents) {
  TPerson person;
  TPersonRules rules(&person);
  // With no handler attached the answer is 0, which differs from both mrYes and mrCancel, so a
  // caller can tell "not asked" from a real reply.
  EXPECT_EQ(rules.DoAskQuestion("Delete the grave?", {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}), 0);
  rtl::TStringList alerts{"Grave is occupied"};
  EXPECT_EQ(rules.DoAskAlert(alerts), 0);

  rtl::TObject* seen_sender = nullptr;
  rules.SetOnAskQuestion([&](rtl::TObject* sender, const std::string& question,
                             const TMsgDlgButtons& buttons, int& result) {
    seen_sender = sender;
    EXPECT_EQ(question, "Delete the grave?");
    EXPECT_EQ(result, 0);
    result = buttons.count(TMsgDlgBtn::mbYes) ? mrYes : mrCancel;
  });
  EXPECT_EQ(rules.DoAskQuestion("Delete the grave?", {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}), mrYes);
  EXPECT_EQ(seen_sender, &rules);

  // A question of an inner rules object keeps its own sender.
  TPersonRules inner(&person);
  // 99 is a leftover value that must not survive. The handler sees 0 on entry, then finds no mbYes
  // among the buttons and answers mrCancel. The silent object further down has no handler, and its
  // result ends at 0.
  int result = 99;
  rules.ForwardQuestion(&inner, "Delete the grave?", {TMsgDlgBtn::mbOK}, result);
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(seen_sender, &inner);
  TPersonRules silent(&person);
  result = 99;
  silent.ForwardQuestion(&inner, "?", {}, result);
  EXPECT_EQ(result, 0);

  rules.SetOnAskAlert([&](rtl::TObject* sender, const rtl::TStringList& list, int& r) {
    EXPECT_EQ(sender, &rules);
    r = list.Count();
  });
  EXPECT_EQ(rules.DoAskAlert(alerts), 1);
}

TEST(ZinBusinessRulesTest, BaseSetPropertyFollowsTheHookAnswer) {
  TPerson person;
  TPlainRules rules(&person);
  rules.on_property = FailsWithoutLine;
  // The plain rules take the hook's false as a refusal even though no error line was written.
  rules.SetPropertyWithValidate("Name", std::string("Jones"));
  EXPECT_EQ(person.GetName(), "Smith");

  rules.on_property = nullptr;
  rules.SetPropertyWithValidate("age", std::string("52"));  // names in any case, text converted
  EXPECT_EQ(person.GetAge(), 52);
}

TEST(ZinBusinessRulesTest, BindableSetPropertyFollowsTheErrorLinesNotTheAnswer) {
  TPerson person;
  TPersonRules rules(&person);
  auto subscriber = TZINUIUpdater::Create<ErrorSubscriber>(nullptr);
  rules.Publisher().Subscribe(subscriber);

  // The answer is false but there is no error line, so the bindable rules write "Jones" and the
  // subscriber hears of no error.
  rules.on_property = FailsWithoutLine;
  rules.SetPropertyWithValidate("Name", std::string("Jones"));
  EXPECT_EQ(person.GetName(), "Jones");
  EXPECT_TRUE(subscriber->errors.empty());

  rules.on_property = PassesWithLine;
  rules.SetPropertyWithValidate("Name", std::string("Brown"));
  EXPECT_EQ(person.GetName(), "Jones");
  // The subscriber receives the error list as one text, ended by CR LF. The name published for the
  // refused write comes in lower case, "name" for "Name".
  EXPECT_EQ(subscriber->errors, std::vector<std::string>{"Name=Name may not be blank\r\n"});
  // The refused property is published so its control shows the current value again.
  EXPECT_EQ(subscriber->published, std::vector<std::string>{"name"});
  EXPECT_EQ(rules.ValidateErrors().Count(), 1);

  // The rule still fails, but the subscriber now returns empty text, so the write that was refused
  // a moment ago goes through.
  subscriber->consume = true;
  rules.SetPropertyWithValidate("Name", std::string("Brown"));
  EXPECT_EQ(person.GetName(), "Brown");
}

TEST(ZinBusinessRulesTest, UnknownPropertyRaisesAndKeepsTheErrorLines) {
  TPerson person;
  TPersonRules rules(&person);
  rules.on_property = FailsWithoutLine;
  // The hook's false does not stop the bindable rules, so the call gets as far as looking up
  // "Nickname" and fails there.
  EXPECT_THROW(rules.SetPropertyWithValidate("Nickname", std::string("Bo")), rtl::EPropertyError);
  rules.on_property = nullptr;
  rules.CheckRule(false, "Age=too old");
  // "old" cannot become an int, so a conversion error is raised although an error line already
  // stands in the list, and the age keeps 40.
  EXPECT_THROW(rules.SetPropertyWithValidate("Age", std::string("old")), rtl::EConvertError);
  EXPECT_EQ(person.GetAge(), 40);
}

TEST(ZinBusinessRulesTest, CollectionPropertiesAreSetOnTheItem) {
  TPerson person;
  auto* first = static_cast<TPhone*>(person.GetPhones()->Add());
  auto* second = static_cast<TPhone*>(person.GetPhones()->Add());

  TPlainRules plain(&person);
  plain.SetCollectionPropertyWithValidate("Phones", "Number", 1, std::string("555-0101"));
  EXPECT_EQ(second->GetNumber(), "555-0101");
  // The plain rules raise for a read-only item property, whereas the bindable ones below skip the
  // write quietly. The next call raises because "Name" is text and not a collection.
  EXPECT_THROW(plain.SetCollectionPropertyWithValidate("Phones", "Kind", 0, std::string("work")),
               rtl::EPropertyError);
  EXPECT_THROW(plain.SetCollectionPropertyWithValidate("Name", "Number", 0, std::string("1")),
               rtl::EPropertyError);
  // Drops what the steps above reported, so that only the writes through the bindable rules are
  // counted.
  person.GetPhones()->changed.clear();

  TPersonRules rules(&person);
  rules.SetCollectionPropertyWithValidate("Phones", "Number", 0, std::string("555-0100"));
  EXPECT_EQ(first->GetNumber(), "555-0100");
  // Read-only and object properties are left alone; the item still reports a change.
  rules.SetCollectionPropertyWithValidate("Phones", "Kind", 0, std::string("work"));
  rules.SetCollectionPropertyWithValidate("Phones", "Self", 0, std::string("x"));
  // One report per call, three for the same item, although the last two calls wrote nothing.
  EXPECT_EQ(person.GetPhones()->changed, (std::vector<rtl::TCollectionItem*>{first, first, first}));

  auto subscriber = TZINUIUpdater::Create<ErrorSubscriber>(nullptr);
  rules.Publisher().Subscribe(subscriber);
  rules.on_property = PassesWithLine;
  rules.SetCollectionPropertyWithValidate("Phones", "Number", 0, std::string("555-9999"));
  EXPECT_EQ(first->GetNumber(), "555-0100");
  // A refused write reports no change, so the count stays at 3. The subscriber gets the error, but
  // unlike with a simple property no name is published.
  EXPECT_EQ(person.GetPhones()->changed.size(), 3u);
  EXPECT_TRUE(subscriber->published.empty());
  EXPECT_EQ(subscriber->errors.size(), 1u);
}

TEST(ZinBusinessRulesTest, PropertyGroupsAreAppliedInListOrderWhenValid) {
  TNamedVariantList group;
  group.AddVariant("Name", std::string("Jones"));
  group.AddVariant("Age", rtl::Variant(std::int32_t{61}));
  // Names the same property again in another case. The list keeps both entries and the later one
  // is written last, so the person ends up as "Brown" and not "Jones".
  group.AddVariant("name", std::string("Brown"));

  TPerson person;
  TPlainRules plain(&person);
  plain.on_property = FailsWithoutLine;
  plain.SetPropertyGroupWithValidate(1, group);
  // A refused group is refused as a whole, so no member of it is written.
  EXPECT_EQ(person.GetName(), "Smith");
  plain.on_property = nullptr;
  plain.SetPropertyGroupWithValidate(1, group);
  EXPECT_EQ(person.GetName(), "Brown");
  EXPECT_EQ(person.GetAge(), 61);
  TNamedVariantList cleared;
  // Null turns into empty text and true into 1, so variants of another type are converted to the
  // type of the property.
  cleared.AddVariant("Name", rtl::Null);
  cleared.AddVariant("Age", rtl::Variant(true));
  plain.SetPropertyGroupWithValidate(1, cleared);
  EXPECT_EQ(person.GetName(), "");
  EXPECT_EQ(person.GetAge(), 1);

  TPerson other;
  TPersonRules rules(&other);
  rules.on_property = PassesWithLine;
  rules.SetPropertyGroupWithValidate(2, group);
  EXPECT_EQ(other.GetName(), "Smith");
  EXPECT_EQ(rules.ValidateErrors().Strings(0), "Group2=Group2 may not be blank");
  // The line left by the refused call does not block this one: the hook writes no new line, so the
  // group is applied.
  rules.on_property = FailsWithoutLine;
  rules.SetPropertyGroupWithValidate(2, group);
  EXPECT_EQ(other.GetName(), "Brown");
}

TEST(ZinBusinessRulesTest, PublisherIsMadeOnceOnFirstUse) {
  TPerson person;
  TPersonRules rules(&person);
  TZINUIPublisher* publisher = &rules.Publisher();
  EXPECT_EQ(&rules.GetPublisher(), publisher);
}

TEST(ZinBusinessRulesTest, AbstractOperationsRaise) {
  TPerson person;
  TPersonRules rules(&person);
  // Validate and Delete must be supplied by a subclass and raise until they are, while Save and
  // BeforeCancel may be called as they stand.
  EXPECT_THROW(rules.Validate(), rtl::EAbstractError);
  EXPECT_THROW(rules.Delete(), rtl::EAbstractError);
  EXPECT_NO_THROW(rules.Save());
  EXPECT_NO_THROW(rules.BeforeCancel());
  EXPECT_EQ(rules.CollectionPropBRClass("Phones"), nullptr);
  // std::get throws for any other alternative, so this also fixes the type of the default minimum
  // as a 64-bit integer.
  EXPECT_EQ(std::get<std::int64_t>(rules.GetPropertyMinValue("Age")), 0);
  // TPersonRules declares no class info of its own, so the name reported is that of its base.
  EXPECT_EQ(rules.ClassName(), "TZINBusinessRules");
}

TEST(ZinBusinessRulesTest, ValidationExceptionCarriesFocusControl) {
  // Any address will do, since the exception only carries the pointer and the test only compares
  // it.
  int control = 0;
  auto plain = rules::EValidationException::CreateWithFocus("Name may not be blank", &control);
  EXPECT_EQ(plain.FocusControl(), &control);
  auto formatted =
      rules::EValidationException::CreateFmtWithFocus(&control, "{} may not be blank", "Name");
  EXPECT_EQ(formatted.Describe(), "EValidationException: Name may not be blank");
  EXPECT_EQ(formatted.FocusControl(), &control);
}

}  // namespace rules_test
}  // namespace zin
