# The two commands of the project: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps bench pilots verkko-matriisi verkko-matriisi-udp verkko-kesto verkko-ydin clean golden-update install uninstall

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Builds and starts the game in its run folder (the binary, sk.dat, l.pcx and
# patches.dat side by side; vuoka.rsc and snapshot.pcx are written there).
run: build
	@cd $(BUILD)/run && ./kaarto

test: build
	@cd $(BUILD) && ctest --output-on-failure -j 1

# Records golden replays anew after an intended change: all of them, or the
# ones named, as in make golden-update GOLDEN="yksin iso". Review the diff.
golden-update: build
	@for g in $(or $(GOLDEN),$(basename $(notdir $(wildcard tests/golden/*.keys tests/golden/*.ktl)))); do \
	  bash tests/golden/compare.sh $$g $(BUILD)/kaarto_replay $(BUILD)/run --update || exit 1; done

bench: build
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKAARTO_BENCH=ON -DKAARTO_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@cd $(BUILD)-bench && ./bench/kaarto_bench
	@cmake --build $(BUILD) -j $(JOBS) >/dev/null
	@bash bench/xvfb_pace.sh $(BUILD)

# The computer pilots' strength figures over many headless matches (minutes).
pilots: build
	@JOBS=$(JOBS) bash scripts/pilots.sh $(BUILD) $(or $(MATCHES),200)

# Headless network matches over every machine count, round trip and loss
# (the rollback session's figures; seconds).
verkko-kesto: build
	@$(BUILD)/kaarto_verkkoajo --kesto 30

verkko-matriisi: build
	@$(BUILD)/kaarto_verkkoajo --matriisi --ottelu $(BUILD)/run

# The same matrix through the real transport: each machine a process with
# ENet on 127.0.0.1 through the test relay, 3600 frames in real time, eight
# runs side by side (about fifteen minutes).
verkko-matriisi-udp: build
	@$(BUILD)/kaarto_verkkoajo --matriisi --udp --rinnakkain 8 --ottelu $(BUILD)/run

# The same figures through the kernel's own network path: network namespaces
# joined by a virtual switch and a delaying wire, nftables for loss (as root;
# minutes). Installs vde2 and nftables first.
verkko-ydin: build
	@./scripts/install-deps.sh verkko-ydin
	@bash scripts/verkko_ydin.sh $(BUILD) $(or $(RUUTUJA),3600)

# Installing: the binary, the data, a desktop entry, the icons and the manual
# page under $(DESTDIR)$(PREFIX). The installed game keeps the player's own
# files in $$XDG_DATA_HOME/kaarto (else ~/.local/share/kaarto); uninstall
# never touches that folder.
PREFIX ?= /usr/local
INSTALLED = bin/kaarto share/kaarto/sk.dat share/kaarto/l.pcx share/kaarto/patches.dat \
  share/applications/kaarto.desktop share/icons/hicolor/48x48/apps/kaarto.png \
  share/icons/hicolor/128x128/apps/kaarto.png share/man/man6/kaarto.6

# The prefix is given to the install step only: the build knows no prefix
# (the binary finds its data from its own place), so installing anywhere
# leaves what `make run` builds as it was.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@for f in $(INSTALLED); do rm -fv "$(DESTDIR)$(PREFIX)/$$f"; done
	@rmdir "$(DESTDIR)$(PREFIX)/share/kaarto" 2>/dev/null || true

clean:
	rm -rf $(BUILD) $(BUILD)-bench
