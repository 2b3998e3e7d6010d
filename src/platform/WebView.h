#pragma once
// An embedded web view drawn over the app in a viewport given in stage units. Pages and
// their pictures are fetched with plain HTTP GET through the app's own client, under
// HttpRequest::PAGE_CAP and PICTURE_CAP. The page is laid out and drawn (HTML and CSS with PNG,
// JPEG and GIF pictures, no scripts), one page pixel to one stage unit, scrolls vertically by wheel
// and drag, and follows a tapped link. Headless runs draw the same way, so shots show the page.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geom.h"

namespace rt {

/// A navigation the page asks for; a handler may cancel it before the view follows.
struct LocationChangeEvent {
    std::string location;  ///< the address asked for
    bool cancelled = false;
    void preventDefault() { cancelled = true; }
};

class WebView {
  public:
    virtual ~WebView();
    /// The desktop view, or the headless one when the runtime is headless.
    static std::unique_ptr<WebView> create();

    /// Starts loading url (replacing a load in flight). False when the call is refused at
    /// once (an address that is not plain http); no event follows a refusal.
    bool loadURL(const std::string& url);
    /// Drops a load in flight: no event follows it.
    void stop();
    bool loading() const;
    const std::string& title() const { return title_; }
    /// The HTTP status of the page on show (0 before the first completion).
    int status() const { return status_; }
    /// The address of the page on show ("" before the first completion).
    const std::string& location() const { return location_; }
    /// The absolute addresses of the page's links, in page order.
    const std::vector<std::string>& links() const { return links_; }
    /// Pictures of the page that have arrived and are being decoded apart from the frame
    /// loop; each is laid in at the first tick after its decode is done.
    virtual int decodingPictures() const { return 0; }

    /// The page asks to go to url (a tap on a link): the location-changing handler runs,
    /// and unless it cancelled, the view loads url.
    void followLink(const std::string& url);

    void setViewport(const Rect& r);
    const Rect& viewport() const { return viewport_; }
    void attach();
    void detach();
    bool attached() const { return attached_; }

    std::function<void()> onComplete;  ///< a page arrived
    /// No page (the reason): none came, or it would build more than HtmlView::boundPage
    /// allows; the page on show stays.
    std::function<void(const std::string&)> onError;
    std::function<void(LocationChangeEvent&)> onLocationChanging;

    /// The page's title: the text of its first title element, entities decoded and
    /// whitespace runs folded to one space, trimmed.
    static std::string parseTitle(const std::string& html);
    /// The href of every a element, made absolute against base.
    static std::vector<std::string> parseLinks(const std::string& html, const std::string& base);
    /// An href as written in a page, made absolute against base (the page's address).
    static std::string absoluteUrl(const std::string& href, const std::string& base);

    struct Impl;

  protected:
    WebView();
    /// The drawing follows: page, viewport or attachment changed.
    virtual void changed() {}

    std::string title_, location_;
    std::string html_;  ///< the page on show, as it arrived
    int status_ = 0;
    unsigned pageCount_ = 0;  ///< pages arrived so far: a new page gets a new number
    std::vector<std::string> links_;
    Rect viewport_{-1000, -1000, 0, 0};
    bool attached_ = false;

  private:
    std::unique_ptr<Impl> impl_;
    void arrived(const std::string& url, int status, const std::string& body);
};

}  // namespace rt
