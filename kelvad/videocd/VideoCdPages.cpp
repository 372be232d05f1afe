/*
 * Maps two page names to factories that build the two looks of the movie list page; each factory
 * makes a new page for the application it is given and hands ownership to the caller as a
 * unique_ptr.
 */
#include "kelvad/videocd/VideoCdPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/videocd/MovieListDlg.h"

void InstallVideoCdPages(CKelvadApp& app) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CMovieListDlg",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CMovieListDlg>(owner);
                           });
    factories.registerPage("CMovieListDlgEx",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CMovieListDlgEx>(owner);
                           });
}
