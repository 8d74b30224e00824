# The two commands of the project: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps bench pilots clean golden-update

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
	@for g in $(or $(GOLDEN),$(basename $(notdir $(wildcard tests/golden/*.keys)))); do \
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

clean:
	rm -rf $(BUILD) $(BUILD)-bench
