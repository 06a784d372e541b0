#pragma once

#include "viewer/ExternalOpener.h"
#include "viewer/LeadSubmitter.h"
#include "viewer/LinkTargets.h"
#include "viewer/OverlayValues.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kavira {

struct ViewerStrings;

// The branding panel's state and rules: what the top bar and the details
// dialog show, which of the two dialogs is open, and what each contact
// action does. BrandingPanel.qml binds to it.
class BrandingPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // inputs
    Q_PROPERTY(QVariantMap strings READ strings WRITE setStrings NOTIFY inputsChanged)
    Q_PROPERTY(QVariant branding READ branding WRITE setBranding NOTIFY inputsChanged) // BrandingValue
    Q_PROPERTY(QVariant display READ display WRITE setDisplay NOTIFY inputsChanged) // DisplayValue or absent
    Q_PROPERTY(QString projectName READ projectName WRITE setProjectName NOTIFY inputsChanged)
    Q_PROPERTY(kavira::LeadSubmitter *submitter READ submitter WRITE setSubmitter NOTIFY inputsChanged)
    Q_PROPERTY(QVariant leadSuccessText READ leadSuccessText WRITE setLeadSuccessText NOTIFY inputsChanged)
    Q_PROPERTY(kavira::ExternalOpener *opener READ opener WRITE setOpener NOTIFY inputsChanged)

    // derived
    Q_PROPERTY(bool shown READ shown NOTIFY inputsChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY inputsChanged)
    Q_PROPERTY(QString contactName READ contactName NOTIFY inputsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY inputsChanged)
    Q_PROPERTY(QString aboutLabel READ aboutLabel NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList facts READ facts NOTIFY inputsChanged)
    Q_PROPERTY(QString marketingDescription READ marketingDescription NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList actions READ actions NOTIFY inputsChanged)
    Q_PROPERTY(bool leadFormOffered READ leadFormOffered NOTIFY inputsChanged)
    Q_PROPERTY(QString successText READ successText NOTIFY inputsChanged)

    // own state, both off at first
    Q_PROPERTY(bool detailsOpen READ detailsOpen NOTIFY detailsOpenChanged)
    Q_PROPERTY(bool leadFormOpen READ leadFormOpen NOTIFY leadFormOpenChanged)

public:
    explicit BrandingPanelModel(QObject *parent = nullptr);

    QVariantMap strings() const { return m_strings; }
    void setStrings(const QVariantMap &strings);
    QVariant branding() const;
    void setBranding(const QVariant &branding);
    QVariant display() const;
    void setDisplay(const QVariant &display);
    QString projectName() const { return m_projectName; }
    void setProjectName(const QString &name);
    LeadSubmitter *submitter() const { return m_submitter; }
    void setSubmitter(LeadSubmitter *submitter);
    QVariant leadSuccessText() const;
    void setLeadSuccessText(const QVariant &text);
    ExternalOpener *opener() const { return m_opener; }
    void setOpener(ExternalOpener *opener);

    // Whether the panel draws anything: branding present and enabled.
    bool shown() const;
    QString logoUrl() const; // empty: no logo
    QString contactName() const;
    QColor accent() const;
    QString aboutLabel() const;
    // {key, label, value} in order: price, area, rooms; empty when facts are off
    QVariantList facts() const;
    QString marketingDescription() const;
    // {name, glyph, text, leftToRight, background, opens, refusal} in order:
    // whatsapp, phone, email, visit, each only when it is shown
    QVariantList actions() const;
    bool factsShown() const;
    bool contactShown() const;
    // the display flag, and only with a submitter
    bool leadFormOffered() const;
    // the lead form's success text: leadSuccessText when given, else the default
    QString successText() const;

    bool detailsOpen() const { return m_detailsOpen; }
    bool leadFormOpen() const { return m_leadFormOpen; }

    Q_INVOKABLE void openDetails();
    Q_INVOKABLE void closeDetails();
    Q_INVOKABLE void closeLeadForm();
    // A contact action by name: reported through ctaClick first, then its
    // target opens; "visit" reports, closes the details, opens the lead form.
    // An action that is not shown, or whose target is refused, does nothing.
    Q_INVOKABLE void activate(const QString &action);

signals:
    void inputsChanged();
    void detailsOpenChanged();
    void leadFormOpenChanged();
    void ctaClick(const QString &action);

private:
    const ViewerStrings &texts() const;
    LinkTarget targetOf(const QString &action) const;
    void setDetailsOpen(bool open);
    void setLeadFormOpen(bool open);

    QVariantMap m_strings;
    std::optional<TourBranding> m_branding;
    std::optional<DisplayOptions> m_display;
    QString m_projectName;
    QPointer<LeadSubmitter> m_submitter;
    std::optional<QString> m_leadSuccessText;
    QPointer<ExternalOpener> m_opener;
    bool m_detailsOpen = false;
    bool m_leadFormOpen = false;
};

} // namespace kavira
